// Electrocuted: the body flickers between a glowing blue shell and an x-ray
// look with a spine, ribs and limb bones drawn from object-space position.
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _BoneColor;
uniform float _FlickerSpeed;

void main() {
  vec4 base = texture(_MainTex, v_UV) * v_Color;
  vec3 n = normalize(v_Normal) * (gl_FrontFacing ? 1.0 : -1.0);
  float beat = floor(u_Time * _FlickerSpeed);
  float on = step(0.45, fract(sin(beat * 12.9898) * 43758.5453));
  vec3 p = v_LocalPos;
  float spine = 1.0 - smoothstep(0.03, 0.06, abs(p.x));
  float ribs = (1.0 - smoothstep(0.25, 0.4, abs(fract(p.y * 7.0) - 0.5))) * (1.0 - smoothstep(0.2, 0.3, abs(p.x)));
  float limbs = 1.0 - smoothstep(0.02, 0.05, abs(fract(p.x * 3.0 + 0.5) - 0.5) * 0.3);
  float bone = clamp(max(spine, ribs * 0.9) + limbs * 0.25, 0.0, 1.0);
  vec3 v = normalize(u_CameraPos - v_WorldPos);
  float rim = pow(1.0 - max(dot(n, v), 0.0), 2.0);
  vec3 glow = _Color.rgb * (0.55 + 0.9 * rim) + base.rgb * 0.15;
  vec3 xray = mix(_Color.rgb * 0.25, _BoneColor.rgb * 1.3, bone) + _Color.rgb * rim;
  vec3 c = mix(glow, xray, on);
  c += 0.12 * Noise(vec3(p.xy * 30.0, u_Time * 20.0)) * _Color.rgb;
  fragColor = vec4(Fog(c, v_WorldPos), 1.0);
}
