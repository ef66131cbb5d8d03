/*
 * Holds GLSL bodies for lit scene geometry, shadow depth, sky and particles, each a vertex and
 * fragment pair joined by its v_ variables. The scene pair needs SHADOW_TAPS and LAMPS defined
 * ahead of the body when it is compiled. Both scene stages must get the same SHADOW_TAPS, because
 * the vertex stage holds back part of the sunlight for the pixel stage to add.
 */
#include "platform/render/gl/gl_shaders.h"

namespace zv::gl {

// Attributes 3 to 9 follow the order of GlRenderer::Instance. Dividing the normal by the squared
// column lengths gives the inverse-transpose result for a scaled, unsheared model: with x scaled
// by 2, (1,1,0) becomes (0.25,1,0), then (0.5,1,0) before normalising. The 1e-8 floor avoids
// dividing by zero on a flattened axis. With shadows on, an ndl of 0.8 puts 0.28 in v_light and
// 0.52 in v_sun, so an unshadowed pixel matches the shadowless variant.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_params;
layout(location = 9) in vec4 i_lamps;
uniform mat4 u_view_proj;
uniform mat4 u_shadow_matrix;
uniform float u_shadow_normal_offset;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_light;
out vec2 v_sun;  // the sun's share left to the pixel; what of lamps' light is kept
out vec4 v_shadow;
flat out int v_lamp_count;
flat out ivec4 v_lamps;
void main() {
  mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 w = m * vec4(a_pos, 1.0);
  vec3 s2 = vec3(dot(i_m0.xyz, i_m0.xyz), dot(i_m1.xyz, i_m1.xyz), dot(i_m2.xyz, i_m2.xyz));
  v_world = w.xyz;
  vec3 n = normalize(mat3(m) * (a_normal / max(s2, vec3(1e-8))));
  v_normal = n;
  v_color = a_color * i_color;
  v_lamp_count = int(i_params.y);
  v_lamps = ivec4(i_lamps);
  // The sky, the ground and the sun light a vertex, not a pixel: the city's faces are flat,
  // so their pixels would all get the same, and a software rasteriser pays for every pixel.
  // Emissive surfaces glow at their own colour whatever lights them.
  float ndl = max(dot(n, -u_sun_dir), 0.0);
  vec3 ambient = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
  float glow = i_params.x;
#if SHADOW_TAPS > 0
  // The sun's share that shadow can take away is left to the pixel, which looks the map up.
  v_light = mix(ambient + u_sun_color * (ndl * 0.35), vec3(1.0), glow);
  v_sun = vec2(ndl * 0.65 * (1.0 - glow), 1.0 - glow);
  // Looked up a little off the surface, along its normal (most where the sun grazes it), so
  // a surface does not shadow itself in stripes where it is finer than the map's texels.
  v_shadow = u_shadow_matrix * vec4(w.xyz + n * u_shadow_normal_offset, 1.0);
#else
  v_light = mix(ambient + u_sun_color * ndl, vec3(1.0), glow);
  v_sun = vec2(0.0, 1.0 - glow);
#endif
  gl_Position = u_view_proj * w;
}
)";

// Outside the shadow map, or past its far depth, Shadow() returns 1, so distant ground stays
// sunlit. Lamp light falls with the square of att: at half range the factor is 0.25, and faces
// turned away still get 0.35 of it. With fog from 50 to 150, a pixel at 75 has f 0.25 and about
// 0.16 fog; the minimum span of 1 prevents a division by zero.
const char* const kSceneFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec3 v_light;
in vec2 v_sun;
in vec4 v_shadow;
flat in int v_lamp_count;
flat in ivec4 v_lamps;
uniform vec3 u_eye;
uniform vec3 u_sun_color;
uniform vec3 u_fog_color;
uniform vec2 u_fog;
uniform vec4 u_lamp_pos[LAMPS];
uniform vec4 u_lamp_color[LAMPS];
out vec4 o_color;
#if SHADOW_TAPS > 0
uniform float u_shadow_texel;
uniform highp sampler2DShadow u_shadow_map;
float Shadow() {
  vec3 p = v_shadow.xyz / v_shadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_TAPS == 1
  // One filtered tap (2x2 texels) is a quarter of the cost of the soft four.
  return texture(u_shadow_map, p);
#else
  float t = u_shadow_texel;
  float s = texture(u_shadow_map, vec3(p.xy + vec2(-t, -t), p.z));
  s += texture(u_shadow_map, vec3(p.xy + vec2(t, -t), p.z));
  s += texture(u_shadow_map, vec3(p.xy + vec2(-t, t), p.z));
  s += texture(u_shadow_map, vec3(p.xy + vec2(t, t), p.z));
  return s * 0.25;
#endif
}
#endif
void main() {
  vec3 light = v_light;
#if SHADOW_TAPS > 0
  if (v_sun.x > 0.0) light += u_sun_color * (v_sun.x * Shadow());
#endif
  // Only the lamps that reach this object: most objects have none. Lamps fall off within a
  // face, so they stay per pixel.
  if (v_lamp_count > 0) {
    vec3 n = normalize(v_normal);
    vec3 lamp = vec3(0.0);
    for (int i = 0; i < v_lamp_count; ++i) {
      int k = v_lamps[i];
      vec3 d = u_lamp_pos[k].xyz - v_world;
      float dist = length(d);
      float att = clamp(1.0 - dist / u_lamp_pos[k].w, 0.0, 1.0);
      lamp += u_lamp_color[k].rgb * att * att * (0.35 + 0.65 * max(dot(n, d / max(dist, 1e-3)), 0.0));
    }
    light += lamp * v_sun.y;
  }
  vec3 c = v_color.rgb * light;
  float dist = length(v_world - u_eye);
  float f = clamp((dist - u_fog.x) / max(u_fog.y - u_fog.x, 1.0), 0.0, 1.0);
  c = mix(c, u_fog_color, f * f * (3.0 - 2.0 * f));
  o_color = vec4(c, v_color.a);
}
)";

// Locations 0 and 3 to 6 match the scene shader's, so one vertex array layout can feed both
// passes.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
uniform mat4 u_view_proj;
void main() {
  gl_Position = u_view_proj * (mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0));
}
)";

const char* const kShadowFragment = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// Vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3): one triangle that covers the screen
// without a vertex buffer. Its depth comes out at exactly 1, so the depth test has to accept
// equality with a buffer cleared to 1.
const char* const kSkyVertex = R"(
uniform mat4 u_inv_view_proj;
uniform vec3 u_eye;
out vec3 v_dir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 w = u_inv_view_proj * vec4(p, 1.0, 1.0);
  v_dir = w.xyz / w.w - u_eye;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// s64 and s512 reach the powers in their names only after the repeated squarings; 512+64+16+8
// makes the 600. Below the horizon, up clamps to 0, which leaves plain u_horizon and keeps pow off
// negative input.
const char* const kSkyFragment = R"(
in vec3 v_dir;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_sun_dir;
out vec4 o_color;
void main() {
  vec3 d = normalize(v_dir);
  float up = clamp(d.y, 0.0, 1.0);
  vec3 c = mix(u_horizon, u_zenith, pow(up, 0.55));
  // The sun's disc (the 600th power) and glow (the 12th) by squaring: a software rasteriser
  // works a pow out as a logarithm and an exponential, for every sky pixel.
  float s1 = max(dot(d, -u_sun_dir), 0.0);
  float s2 = s1 * s1;
  float s4 = s2 * s2;
  float s8 = s4 * s4;
  float s16 = s8 * s8;
  float s64 = s16 * s16;
  s64 *= s64;
  float s512 = s64 * s64;
  s512 *= s512;
  s512 *= s512;
  c += vec3(1.0, 0.9, 0.7) * (s512 * s64 * s16 * s8 * 1.2 + s8 * s4 * 0.18);
  o_color = vec4(c, 1.0);
}
)";

// There is no model matrix, so positions must arrive in world space.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_view_proj * vec4(a_pos, 1.0);
}
)";

// Shapes a soft round dot without a texture: alpha is full at the centre, a quarter halfway out,
// and zero from the edge to the corners.
const char* const kParticleFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  float r = length(v_uv * 2.0 - 1.0);
  float a = clamp(1.0 - r, 0.0, 1.0);
  o_color = vec4(v_color.rgb, v_color.a * a * a);
}
)";

}  // namespace zv::gl
