// Ice grows over the body as _DissolveAmount goes from 0 to 2: noisy patches
// first, a full crust at 2, with bright rims and glints.
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _DissolveAmount;
uniform vec4 _IceColor;
uniform float _Glossiness;

void main() {
  vec4 base = texture(_MainTex, v_UV) * _Color * v_Color;
  vec3 n = normalize(v_Normal) * (gl_FrontFacing ? 1.0 : -1.0);
  float t = clamp(_DissolveAmount * 0.5, 0.0, 1.0);
  float pattern = Fbm(v_LocalPos * 5.0);
  float ice = smoothstep(pattern - 0.04, pattern + 0.04, t * 1.08);
  float edge = ice * (1.0 - smoothstep(pattern, pattern + 0.12, t * 1.08 - 0.04));
  vec3 v = normalize(u_CameraPos - v_WorldPos);
  float fresnel = pow(1.0 - max(dot(n, v), 0.0), 2.0);
  vec3 iceAlbedo = mix(base.rgb * 0.2 + _IceColor.rgb * 0.8, vec3(0.95, 0.98, 1.0), fresnel * 0.5);
  float glint = step(0.985, Hash(floor(v_LocalPos * 60.0))) * ice;
  vec3 body = Lit(base.rgb, n, v_WorldPos, 0.2);
  vec3 frozen = Lit(iceAlbedo, n, v_WorldPos, _Glossiness) + glint * 0.6 + edge * _IceColor.rgb * 0.5;
  fragColor = vec4(Fog(mix(body, frozen, ice), v_WorldPos), base.a);
}
