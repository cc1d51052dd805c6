// Shared by every fragment shader: lighting, shadows, fog and noise.
// Colours are used as given (display values); light and fog blend in that space.

uniform vec3 u_CameraPos;
uniform vec3 u_LightDir;        // the way the light travels
uniform vec3 u_LightColor;      // colour times intensity
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientEquator;
uniform vec3 u_AmbientGround;
uniform vec3 u_FogColor;
uniform float u_FogDensity;
uniform float u_Time;
uniform float u_ShadowsOn;
uniform float u_ReceiveShadows;
uniform float u_ShadowStrength;
uniform float u_ShadowDepthBias;  // in shadow-map depth units
uniform float u_ShadowNormalOffset;  // metres
uniform float u_ShadowTexel;      // 1 / map size
uniform float u_SoftShadows;
uniform mat4 u_ShadowMatrix;
uniform highp sampler2DShadow u_ShadowMap;

in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
in vec3 v_LocalPos;

out vec4 fragColor;

float Shadow(vec3 worldPos, vec3 n) {
  if (u_ShadowsOn < 0.5 || u_ReceiveShadows < 0.5) return 1.0;
  vec4 p = u_ShadowMatrix * vec4(worldPos + n * u_ShadowNormalOffset, 1.0);
  vec3 s = p.xyz / p.w * 0.5 + 0.5;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  float depth = s.z - u_ShadowDepthBias;
  float lit = 0.0;
  if (u_SoftShadows > 0.5) {
    // 3x3 taps of hardware-filtered comparisons: soft edges about 3 texels wide.
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x)
        lit += texture(u_ShadowMap, vec3(s.xy + vec2(float(x), float(y)) * u_ShadowTexel * 1.25, depth));
    lit /= 9.0;
  } else {
    lit = texture(u_ShadowMap, vec3(s.xy, depth));
  }
  return mix(1.0, lit, u_ShadowStrength);
}

vec3 Ambient(vec3 n) {
  return n.y >= 0.0 ? mix(u_AmbientEquator, u_AmbientSky, n.y) : mix(u_AmbientEquator, u_AmbientGround, -n.y);
}

// Wrapped diffuse with a soft Blinn highlight; `gloss` 0..1.
vec3 Lit(vec3 albedo, vec3 n, vec3 worldPos, float gloss) {
  vec3 l = -u_LightDir;
  vec3 v = normalize(u_CameraPos - worldPos);
  float ndl = dot(n, l);
  float diffuse = clamp((ndl + 0.2) / 1.2, 0.0, 1.0);
  float shadow = Shadow(worldPos, n);
  vec3 h = normalize(l + v);
  float highlight = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, gloss)) * gloss * 0.35 * step(0.0, ndl);
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
  vec3 light = Ambient(n) + u_LightColor * diffuse * shadow;
  return albedo * light + u_LightColor * highlight * shadow + rim * u_AmbientSky * albedo;
}

vec3 Fog(vec3 color, vec3 worldPos) {
  float d = length(worldPos - u_CameraPos);
  return mix(u_FogColor, color, exp(-u_FogDensity * d));
}

float Hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float Noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(Hash(i + vec3(0, 0, 0)), Hash(i + vec3(1, 0, 0)), f.x),
                 mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x),
                 mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}

float Fbm(vec3 p) {
  return Noise(p) * 0.55 + Noise(p * 2.03) * 0.3 + Noise(p * 4.01) * 0.15;
}
