// Vertical gradient with a sun glow; the horizon melts into the fog colour.
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _BottomColor;
uniform float _Exponent;
uniform vec4 _SunColor;
uniform float _SunSize;
uniform vec3 u_LightDir;
uniform vec3 u_FogColor;
uniform float u_FogDensity;

in vec3 v_Direction;
out vec4 fragColor;

void main() {
  vec3 d = normalize(v_Direction);
  float up = d.y;
  vec3 c = up >= 0.0 ? mix(_HorizonColor.rgb, _TopColor.rgb, pow(up, max(_Exponent, 0.01)))
                     : mix(_HorizonColor.rgb, _BottomColor.rgb, pow(-up, 0.5));
  float sun = max(dot(d, -u_LightDir), 0.0);
  c += _SunColor.rgb * (smoothstep(1.0 - _SunSize * 0.02, 1.0 - _SunSize * 0.015, sun) * 0.8 + pow(sun, 24.0) * 0.25);
  float haze = u_FogDensity > 0.0 ? exp(-abs(up) * 9.0) : 0.0;
  fragColor = vec4(mix(c, u_FogColor, haze * 0.85), 1.0);
}
