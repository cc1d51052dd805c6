// A triangle over the whole screen at the far plane; the view ray per pixel.
uniform mat4 u_InverseViewProjection;
uniform vec3 u_CameraPos;
out vec3 v_Direction;

void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = u_InverseViewProjection * vec4(p, 1.0, 1.0);
  v_Direction = far.xyz / far.w - u_CameraPos;
  gl_Position = vec4(p, 1.0, 1.0);
}
