// Water: moving ripples from a few travelling waves, sky-coloured fresnel,
// the sun's glitter, shadows and fog; more opaque at grazing angles.
// _Reflection scales the fresnel mirror (below 1 the water keeps more of
// its own colour at grazing angles); _EmissionColor makes a liquid that
// glows of itself (lava).
uniform vec4 _Color;
uniform vec4 _DeepColor;
uniform float _WaveScale;
uniform float _WaveSpeed;
uniform float _Glossiness;
uniform vec4 _EmissionColor;
uniform float _Reflection;

vec2 Slope(vec2 p, vec2 dir, float freq, float amp, float speed) {
  float phase = dot(p, dir) * freq + u_Time * speed;
  return dir * cos(phase) * freq * amp;
}

void main() {
  vec2 p = v_WorldPos.xz * _WaveScale;
  float s = _WaveSpeed;
  vec2 slope = Slope(p, normalize(vec2(1.0, 0.3)), 1.3, 0.06, 1.1 * s) +
               Slope(p, normalize(vec2(-0.4, 1.0)), 2.1, 0.04, 1.7 * s) +
               Slope(p, normalize(vec2(0.7, -0.8)), 3.7, 0.02, 2.3 * s) +
               Slope(p, normalize(vec2(-0.9, -0.2)), 6.3, 0.01, 3.1 * s);
  vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
  vec3 v = normalize(u_CameraPos - v_WorldPos);
  float fresnel = (0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 5.0)) * _Reflection;
  float shadow = Shadow(v_WorldPos, vec3(0.0, 1.0, 0.0));
  vec3 body = mix(_Color.rgb, _DeepColor.rgb, 0.35) * (Ambient(n) * 0.7 + u_LightColor * 0.45 * shadow);
  vec3 sky = mix(u_AmbientSky, u_FogColor, 0.35) * 1.1;
  vec3 h = normalize(-u_LightDir + v);
  float highlight = pow(max(dot(n, h), 0.0), mix(32.0, 512.0, _Glossiness)) * 2.5 * shadow;
  vec3 c = mix(body, sky, fresnel) + u_LightColor * highlight;
  c += _EmissionColor.rgb * (0.75 + 0.25 * n.y * (1.0 - length(slope) * 4.0));
  float alpha = clamp(mix(_Color.a, _DeepColor.a, 0.4) + fresnel * 0.5 + highlight, 0.0, 1.0);
  float d = length(v_WorldPos - u_CameraPos);
  float fog = exp(-u_FogDensity * d);
  fragColor = vec4(mix(u_FogColor, c, fog), mix(1.0, alpha, fog));
}
