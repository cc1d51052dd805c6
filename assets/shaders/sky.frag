// Vertical gradient with a sun glow and optional stars; the horizon melts
// into the fog colour.
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _BottomColor;
uniform float _Exponent;
uniform vec4 _SunColor;
uniform float _SunSize;
uniform vec4 _StarColor;
uniform float _StarDensity;
uniform vec3 u_LightDir;
uniform vec3 u_FogColor;
uniform float u_FogDensity;

in vec3 v_Direction;
out vec4 fragColor;

// Points of light fixed to directions: the unit sphere is cut into small
// cells and a share (_StarDensity) of them holds a star of its own brightness.
float Stars(vec3 d) {
  vec3 p = d * 220.0;
  vec3 cell = floor(p);
  float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
  if (h > _StarDensity) return 0.0;
  float r = length(fract(p) - 0.5);
  return smoothstep(0.32, 0.05, r) * (0.35 + 0.65 * fract(h * 17.0 / max(_StarDensity, 1e-4)));
}

void main() {
  vec3 d = normalize(v_Direction);
  float up = d.y;
  vec3 c = up >= 0.0 ? mix(_HorizonColor.rgb, _TopColor.rgb, pow(up, max(_Exponent, 0.01)))
                     : mix(_HorizonColor.rgb, _BottomColor.rgb, pow(-up, 0.5));
  float sun = max(dot(d, -u_LightDir), 0.0);
  c += _SunColor.rgb * (smoothstep(1.0 - _SunSize * 0.02, 1.0 - _SunSize * 0.015, sun) * 0.8 + pow(sun, 24.0) * 0.25);
  if (_StarDensity > 0.0) c += _StarColor.rgb * Stars(d) * smoothstep(0.02, 0.3, up);
  float haze = u_FogDensity > 0.0 ? exp(-abs(up) * 9.0) : 0.0;
  fragColor = vec4(mix(c, u_FogColor, haze * 0.85), 1.0);
}
