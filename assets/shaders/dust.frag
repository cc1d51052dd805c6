// Dissolves into drifting dust as _Amount goes from 0 to 2: the surface
// breaks into specks from the top down, with a glowing edge that drifts up.
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Amount;
uniform vec4 _DustColor;
uniform float _Glossiness;

void main() {
  vec4 base = texture(_MainTex, v_UV) * _Color * v_Color;
  vec3 n = normalize(v_Normal) * (gl_FrontFacing ? 1.0 : -1.0);
  float t = clamp(_Amount * 0.5, 0.0, 1.0);
  vec3 drift = vec3(0.0, -u_Time * 0.35, u_Time * 0.1);
  float speck = Hash(floor(v_LocalPos * 40.0 + drift * 10.0));
  float pattern = Fbm(v_LocalPos * 4.0 + drift) * 0.75 + speck * 0.25;
  float cut = t * 1.1;
  if (pattern < cut) discard;
  float edge = 1.0 - smoothstep(cut, cut + 0.1, pattern);
  vec3 c = Lit(base.rgb, n, v_WorldPos, _Glossiness);
  c = mix(c, _DustColor.rgb * 1.4, edge * step(0.001, t));
  fragColor = vec4(Fog(c, v_WorldPos), 1.0);
}
