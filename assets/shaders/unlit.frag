// Colour times texture, no light; fog still applies.
uniform vec4 _Color;
uniform sampler2D _MainTex;

void main() {
  vec4 base = texture(_MainTex, v_UV) * _Color * v_Color;
  fragColor = vec4(Fog(base.rgb, v_WorldPos), base.a);
}
