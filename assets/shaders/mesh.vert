// Meshes (instanced: the model matrix is a per-instance attribute), skinned
// meshes (SKINNED) and generated geometry (constant identity model, no normal).
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in uvec4 a_Bones;
layout(location = 5) in vec4 a_Weights;
layout(location = 6) in vec4 a_Model0;
layout(location = 7) in vec4 a_Model1;
layout(location = 8) in vec4 a_Model2;
layout(location = 9) in vec4 a_Model3;

uniform mat4 u_ViewProjection;
#ifdef SKINNED
uniform mat4 u_Skin[64];
#endif

out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
out vec3 v_LocalPos;

void main() {
  mat4 model = mat4(a_Model0, a_Model1, a_Model2, a_Model3);
#ifdef SKINNED
  model = u_Skin[a_Bones.x] * a_Weights.x + u_Skin[a_Bones.y] * a_Weights.y +
          u_Skin[a_Bones.z] * a_Weights.z + u_Skin[a_Bones.w] * a_Weights.w;
#endif
  vec4 world = model * vec4(a_Position, 1.0);
  v_WorldPos = world.xyz;
  v_Normal = normalize(mat3(model) * a_Normal);
  v_UV = a_UV;
  v_Color = a_Color;
  v_LocalPos = a_Position;
  gl_Position = u_ViewProjection * world;
}
