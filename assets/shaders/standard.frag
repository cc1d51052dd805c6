// Lit standard: colour times texture, soft sun and shadows, fog.
// _Grayscale fades the colour to grey (3 and above: fully grey, a touch darker).
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Grayscale;
uniform float _Glossiness;
uniform vec4 _EmissionColor;

void main() {
  vec4 base = texture(_MainTex, v_UV) * _Color * v_Color;
  float grey = dot(base.rgb, vec3(0.299, 0.587, 0.114));
  float g = clamp(_Grayscale / 3.0, 0.0, 1.0);
  base.rgb = mix(base.rgb, vec3(grey * 0.85), g);
  vec3 n = normalize(v_Normal) * (gl_FrontFacing ? 1.0 : -1.0);
  vec3 c = Lit(base.rgb, n, v_WorldPos, _Glossiness) + _EmissionColor.rgb;
  fragColor = vec4(Fog(c, v_WorldPos), base.a);
}
