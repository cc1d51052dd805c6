// Particles and trails: texture times colour times vertex colour, fogged.
uniform vec4 _Color;
uniform sampler2D _MainTex;

void main() {
  vec4 c = texture(_MainTex, v_UV) * _Color * v_Color;
  float d = length(v_WorldPos - u_CameraPos);
  c.rgb = mix(u_FogColor, c.rgb, exp(-u_FogDensity * d));
  fragColor = c;
}
