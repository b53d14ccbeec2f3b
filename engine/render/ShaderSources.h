/*
 * Holds the shader bodies that carry a frame from geometry to the display. Vertex bodies turn sRGB
 * instance or vertex colours into linear light through HdrToLinear, and the fragment bodies shade
 * in that linear space. The bloom bodies then extract, shrink and re-enlarge the bright parts, and
 * Composite adds them to the scene, tone maps and encodes the sum as sRGB. Several bodies are
 * fragments of a larger source: Common has to precede whatever calls HdrToLinear, and BloomFilters
 * has to precede the bloom and composite mains. Stages meet by the names of their in and out
 * variables, so a rename must be made on both sides.
 */
#pragma once
// Internal: GLSL sources of the renderer. Every body compiles as GLSL 3.30 core and as GLSL ES 3.00;
// the renderer prepends the version line (and, for ES, default precisions) and the variant defines.
// Stay within ES 3.00: no geometry shaders, no texture gather, no double, no implicit int/float casts.

namespace Engine::Render::Detail::Shaders {

// The colour is divided by its largest channel, but never by less than 1, so ordinary colours just
// get the 2.2 curve while brighter ones keep their intensity as a linear factor. For (2, 1, 0), m
// is 2, the scaled colour (1, 0.5, 0) becomes about (1, 0.218, 0), and the result is about (2,
// 0.435, 0). Negative channels are raised to 0 first because pow is undefined for them.
inline constexpr const char* Common = R"(
// Designer colours are sRGB; values above 1 carry extra intensity (HDR glow).
vec3 HdrToLinear(vec3 c) {
    float m = max(max(c.r, c.g), max(c.b, 1.0));
    return pow(max(c / m, vec3(0.0)), vec3(2.2)) * m;
}
)";

// Meshes: lit, unlit, outline hull and depth-only variants share the instanced vertex layout.
inline constexpr const char* MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec3 aSmoothNormal;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
layout(location = 10) in vec4 iSurface; // metallic, smoothness, outline width (px), unused
layout(location = 11) in vec4 iTexST;

uniform mat4 uViewProj;
uniform vec2 uTargetSize;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vEmission;
out vec2 vSurface;

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
#if defined(OUTLINE)
    // Push the silhouette outwards along the smoothed normal by a fixed number of pixels.
    mat3 normalMatrix = transpose(inverse(mat3(model)));
    vec3 n = normalize(normalMatrix * aSmoothNormal);
    vec4 clip = uViewProj * world;
    vec4 clipN = uViewProj * vec4(world.xyz + n * 0.01, 1.0);
    vec2 d = (clipN.xy / clipN.w - clip.xy / clip.w) * uTargetSize;
    float len = length(d);
    if (len > 1e-6 && clip.w > 0.0 && clipN.w > 0.0) clip.xy += (d / len) * iSurface.z * 2.0 / uTargetSize * clip.w;
    gl_Position = clip;
    vColor = vec4(HdrToLinear(iColor.rgb), iColor.a);
    vWorldPos = world.xyz;
    vNormal = n;
    vUV = aUV;
    vEmission = vec3(0.0);
    vSurface = vec2(0.0);
#elif defined(DEPTH_ONLY)
    gl_Position = uViewProj * world;
    vWorldPos = world.xyz;
    vNormal = aNormal;
    vUV = aUV;
    vColor = iColor;
    vEmission = vec3(0.0);
    vSurface = vec2(0.0);
#else
    mat3 normalMatrix = transpose(inverse(mat3(model)));
    vWorldPos = world.xyz;
    vNormal = normalMatrix * aNormal;
    vUV = aUV * iTexST.xy + iTexST.zw;
    vColor = vec4(HdrToLinear(iColor.rgb), iColor.a);
    vEmission = HdrToLinear(iEmission.rgb);
    vSurface = iSurface.xy;
    gl_Position = uViewProj * world;
#endif
}
)";

// The lit path combines a GGX highlight, hemisphere ambient and a made-up reflection. Diffuse is
// not divided by PI, so the specular term is multiplied by PI to match. uLightDir must arrive with
// unit length, and uShadowMatrix must map into 0..1, since the result is used directly as map
// coordinates. Points outside the map count as lit. The normal offset and depth bias keep surfaces
// from shadowing themselves. Nine comparisons are averaged: with 3 of 9 lit and strength 0.6, the
// factor is mix(0.4, 1, 0.333) = 0.6. Roughness stops at 0.05 so that the highlight stays finite.
inline constexpr const char* MeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vEmission;
in vec2 vSurface;

uniform sampler2D uMainTex;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;   // towards the light
uniform vec3 uLightColor; // linear, intensity applied
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform float uReflection;
uniform mat4 uShadowMatrix;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;

layout(location = 0) out vec4 oColor;

const float PI = 3.14159265;

vec3 Hemisphere(vec3 n) {
    float y = n.y;
    vec3 up = mix(uAmbEquator, uAmbSky, clamp(y, 0.0, 1.0));
    vec3 down = mix(uAmbEquator, uAmbGround, clamp(-y, 0.0, 1.0));
    return y >= 0.0 ? up : down;
}

// The surroundings that smooth surfaces reflect: the ambient hemisphere plus two soft studio panels,
// which give metals and glossy plastic their bright moving highlights.
vec3 Surroundings(vec3 r, float rough) {
    vec3 base = Hemisphere(r);
    float sharp = mix(40.0, 3.0, rough);
    float norm = (sharp + 2.0) / 10.0;
    float key = pow(max(dot(r, normalize(vec3(0.35, 0.75, -0.55))), 0.0), sharp) * norm;
    float fill = pow(max(dot(r, normalize(vec3(-0.7, 0.45, 0.3))), 0.0), sharp) * norm;
    float horizon = exp(-abs(r.y) * mix(14.0, 3.0, rough)) * 0.35;
    return base * 1.1 + vec3(1.0, 0.97, 0.94) * (key * 2.2 + fill * 0.9) + uAmbEquator * horizon;
}

float ShadowFactor(vec3 worldPos, vec3 n) {
    if (uShadowStrength <= 0.0) return 1.0;
    vec4 sp = uShadowMatrix * vec4(worldPos + n * 0.03, 1.0);
    vec3 p = sp.xyz / sp.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 1.25, p.z - 0.0008));
    lit /= 9.0;
    return mix(1.0 - uShadowStrength, 1.0, lit);
}

void main() {
    vec4 base = vColor * texture(uMainTex, vUV);
#if defined(UNLIT)
    oColor = vec4(base.rgb + vEmission, base.a);
#else
    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing) N = -N;
    vec3 V = normalize(uCameraPos - vWorldPos);
    vec3 L = uLightDir;
    vec3 H = normalize(L + V);
    float metallic = clamp(vSurface.x, 0.0, 1.0);
    float rough = clamp(1.0 - vSurface.y, 0.05, 1.0);
    float a = rough * rough;
    float NdotL = max(dot(N, L), 0.0);
    float NdotV = max(dot(N, V), 1e-4);
    float NdotH = max(dot(N, H), 0.0);
    float VdotH = max(dot(V, H), 0.0);
    vec3 F0 = mix(vec3(0.04), base.rgb, metallic);
    vec3 F = F0 + (1.0 - F0) * pow(1.0 - VdotH, 5.0);
    float a2 = a * a;
    float dd = NdotH * NdotH * (a2 - 1.0) + 1.0;
    float D = a2 / (PI * dd * dd);
    float k = a * 0.5 + 0.0001;
    float Vis = 0.25 / ((NdotL * (1.0 - k) + k) * (NdotV * (1.0 - k) + k));
    vec3 kd = (1.0 - F) * (1.0 - metallic);
    float shadow = ShadowFactor(vWorldPos, N);
    vec3 direct = (kd * base.rgb + D * Vis * F * PI) * uLightColor * NdotL * shadow;
    vec3 ambient = Hemisphere(N) * kd * base.rgb * mix(0.75, 1.0, shadow);
    vec3 Fr = F0 + (max(vec3(1.0 - rough), F0) - F0) * pow(1.0 - NdotV, 5.0);
    vec3 env = Surroundings(reflect(-V, N), rough) * Fr * uReflection * mix(0.55, 1.0, shadow);
    oColor = vec4(direct + ambient + env + vEmission, base.a);
#endif
}
)";

// Declares no output, so a pass using it gets only the depth that rasterization produces. It can
// follow any vertex body, because GLSL lets a fragment stage ignore the outputs of the stage
// before.
inline constexpr const char* EmptyFragment = R"(
void main() {}
)";

// Pairs with the OUTLINE variant of MeshVertex, which has already widened the hull and made vColor
// linear. Converting the colour here again would darken it. The other mesh outputs are simply left
// unread.
inline constexpr const char* OutlineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 oColor;
void main() { oColor = vColor; }
)";

// Full-screen triangle without vertex buffers.
inline constexpr const char* FullscreenVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* BackgroundFragment = R"(
in vec2 vUV;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform float uAspect;
layout(location = 0) out vec4 oColor;
void main() {
    vec3 c = mix(uBottom, uTop, smoothstep(0.0, 1.0, vUV.y));
    vec2 d = (vUV - vec2(0.5, 0.78)) * vec2(uAspect, 1.0);
    c += uTop * 0.55 * exp(-dot(d, d) * 5.0);
    oColor = vec4(c, 1.0);
}
)";

// Positions go straight through uViewProj, so the vertices must already be in world space and
// already spread to the width of the line; nothing is widened here. aLine and aDash are passed on
// unscaled, because LineFragment measures its edges and dashes in world units from their
// interpolated values.
inline constexpr const char* LineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aLine; // along (world), across (world), length, half width
layout(location = 3) in vec4 aDash; // dash, gap, offset (world)
uniform mat4 uViewProj;
out vec4 vColor;
out vec4 vLine;
out vec4 vDash;
void main() {
    vColor = vec4(HdrToLinear(aColor.rgb), aColor.a);
    vLine = aLine;
    vDash = aDash;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Shapes the line inside its quad by distance. With length 2, a pixel at along 2.03 and across
// 0.04 is 0.03 beyond the end, so its distance is 0.05 and the end comes out round. The quad
// therefore has to reach half a width past both ends. The soft edge is about one pixel wide at any
// zoom and lies inside the half width. A dash of 0 means a solid line. With dash 0.2, gap 0.1 and
// offset 0, along 0.35 wraps to 0.05 and shows, while 0.25 falls in the gap. Nearly invisible
// pixels are discarded so that they write no depth either.
inline constexpr const char* LineFragment = R"(
in vec4 vColor;
in vec4 vLine;
in vec4 vDash;
layout(location = 0) out vec4 oColor;
void main() {
    float along = vLine.x;
    float halfWidth = max(vLine.w, 1e-5);
    // Distance to the centre line, with round ends beyond [0, length].
    float beyond = along - clamp(along, 0.0, vLine.z);
    float dist = length(vec2(beyond, vLine.y));
    float aa = max(fwidth(dist), 1e-5);
    float alpha = vColor.a * (1.0 - smoothstep(halfWidth - aa, halfWidth, dist));
    if (vDash.x > 0.0) {
        float period = vDash.x + vDash.y;
        float m = mod(along + vDash.z, period);
        float fa = max(fwidth(along), 1e-5);
        alpha *= smoothstep(0.0, fa, m) * (1.0 - smoothstep(vDash.x - fa, vDash.x, m));
    }
    if (alpha <= 0.002) discard;
    oColor = vec4(vColor.rgb, alpha);
}
)";

// Glyphs: one instance per quad, two triangles made from gl_VertexID; a rim quad is its glyph's box
// grown by the rim width on every side.
inline constexpr const char* GlyphVertex = R"(
layout(location = 0) in vec4 iRect;   // label-space min.xy, max.xy
layout(location = 1) in vec4 iUvRect; // atlas uv at min, at max
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iOrigin; // the label's origin, rim width (0: the glyph itself)
layout(location = 4) in vec3 iAxisX;
layout(location = 5) in vec3 iAxisY;
uniform mat4 uViewProj;
out vec2 vUV;
out vec2 vLocal;
flat out vec4 vRect;
flat out vec4 vUvRect;
flat out float vRim;
out vec4 vColor;
const vec2 kCorners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 0.0),
                                 vec2(1.0, 1.0), vec2(0.0, 1.0));
void main() {
    vec2 c = kCorners[gl_VertexID];
    float rim = iOrigin.w;
    vec2 p = mix(iRect.xy - vec2(rim), iRect.zw + vec2(rim), c);
    vUV = mix(iUvRect.xy, iUvRect.zw, c);
    vLocal = p;
    vRect = iRect;
    vUvRect = iUvRect;
    vRim = rim;
    vColor = vec4(HdrToLinear(iColor.rgb), iColor.a);
    gl_Position = uViewProj * vec4(iOrigin.xyz + iAxisX * p.x + iAxisY * p.y, 1.0);
}
)";

// A rim is its glyph seen through eight copies of the quad offset around the compass, blended here in
// the order eight quads would be drawn, so it looks the same for an eighth of the vertices.
inline constexpr const char* GlyphFragment = R"(
in vec2 vUV;
in vec2 vLocal;
flat in vec4 vRect;
flat in vec4 vUvRect;
flat in float vRim;
in vec4 vColor;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 oColor;
const vec2 kRim[8] = vec2[8](vec2(1.0, 0.0), vec2(0.7071, 0.7071), vec2(0.0, 1.0), vec2(-0.7071, 0.7071),
                             vec2(-1.0, 0.0), vec2(-0.7071, -0.7071), vec2(0.0, -1.0), vec2(0.7071, -0.7071));
void main() {
    if (vRim <= 0.0) {
        vec4 t = texture(uAtlas, vUV);
        float a = t.a * vColor.a;
        if (a <= 0.002) discard;
        oColor = vec4(t.rgb * vColor.rgb, a);
        return;
    }
    vec3 premultiplied = vec3(0.0);
    float alpha = 0.0;
    vec2 size = max(vRect.zw - vRect.xy, vec2(1e-9));
    for (int i = 0; i < 8; ++i) {
        vec2 q = vLocal - kRim[i] * vRim;
        if (any(lessThan(q, vRect.xy)) || any(greaterThan(q, vRect.zw))) continue;
        vec4 t = textureLod(uAtlas, mix(vUvRect.xy, vUvRect.zw, (q - vRect.xy) / size), 0.0);
        float a = t.a * vColor.a;
        if (a <= 0.002) continue;
        premultiplied = t.rgb * vColor.rgb * a + premultiplied * (1.0 - a);
        alpha = a + alpha * (1.0 - a);
    }
    if (alpha <= 0.0) discard;
    oColor = vec4(premultiplied / alpha, alpha);
}
)";

// Builds a camera-facing quad whose corners must run from -1 to 1, as half_ holds half the size.
// The flip scale squashes the height but stops at 0.08, so a tumbling chip never vanishes edge-on.
// A positive stretch replaces both rotation and flip: up follows the velocity with its part
// towards the camera removed. At size 0.1, sideways speed 4 and stretch 0.05, half_.y is 0.05 +
// 0.1 = 0.15, a streak 0.3 long. A particle flying straight at the camera has no such direction
// and keeps its plain quad. Adding 0.5 rounds the sprite number before truncation.
inline constexpr const char* ParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iVelocity; // velocity, stretch (s)
layout(location = 4) in vec4 iMisc;     // rotation (rad), sprite, flip scale, additive (1) or alpha (0)
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCamPos;
out vec2 vCorner;
out vec4 vColor;
flat out int vSprite;
out float vAdditive;
void main() {
    vec3 pos = iPosSize.xyz;
    float size = iPosSize.w;
    float s = sin(iMisc.x);
    float c = cos(iMisc.x);
    vec3 right = uCamRight * c + uCamUp * s;
    vec3 up = -uCamRight * s + uCamUp * c;
    vec2 half_ = vec2(size * 0.5, size * 0.5 * max(abs(iMisc.z), 0.08));
    if (iVelocity.w > 0.0) {
        // Stretch along the velocity as seen by the camera (sparks, streaks).
        vec3 toCam = normalize(uCamPos - pos);
        vec3 v = iVelocity.xyz - dot(iVelocity.xyz, toCam) * toCam;
        float len = length(v);
        if (len > 1e-4) {
            up = v / len;
            right = normalize(cross(up, toCam));
            half_.y = size * 0.5 + len * iVelocity.w * 0.5;
        }
    }
    vec3 world = pos + right * aCorner.x * half_.x + up * aCorner.y * half_.y;
    vCorner = aCorner;
    vColor = vec4(HdrToLinear(iColor.rgb), iColor.a);
    vSprite = int(iMisc.y + 0.5);
    vAdditive = iMisc.w;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Each sprite is computed from the corner position, without a texture, and any number outside 0 to
// 4 gives the star. Circle, glow and ring fade to nothing by r = 1, which hides the edges of the
// quad; the glow needs this because its exponential alone is still about 0.018 there. The output
// suits a blend of ONE, ONE_MINUS_SRC_ALPHA: an additive particle writes alpha 0, so the
// destination is kept in full and the colour is added, while an alpha particle covers it. One
// blend state thus serves both kinds in any mix.
inline constexpr const char* ParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
flat in int vSprite;
in float vAdditive;
layout(location = 0) out vec4 oColor;
void main() {
    vec2 p = vCorner;
    float r = length(p);
    float a = 0.0;
    vec3 shade = vec3(1.0);
    if (vSprite == 0) {        // circle
        float aa = fwidth(r) * 1.5;
        a = 1.0 - smoothstep(1.0 - aa, 1.0, r);
    } else if (vSprite == 1) { // glow
        a = exp(-r * r * 4.0) * (1.0 - smoothstep(0.85, 1.0, r));
    } else if (vSprite == 2) { // square chip, lit from the top left
        float d = max(abs(p.x), abs(p.y));
        float aa = fwidth(d) * 1.5;
        a = 1.0 - smoothstep(1.0 - aa, 1.0, d);
        shade = vec3(0.82 + 0.3 * clamp((p.y - p.x) * 0.5 + 0.5, 0.0, 1.0));
    } else if (vSprite == 3) { // spark: a bright streak with a hot core
        a = exp(-p.x * p.x * 10.0) * (1.0 - smoothstep(0.3, 1.0, abs(p.y)));
        shade = vec3(1.0 + exp(-p.x * p.x * 40.0));
    } else if (vSprite == 4) { // ring
        float w = (r - 0.82) * 9.0;
        a = exp(-w * w) * (1.0 - smoothstep(0.96, 1.0, r));
    } else {                   // star twinkle
        float cross_ = max(exp(-abs(p.x) * 14.0) * (1.0 - abs(p.y)), exp(-abs(p.y) * 14.0) * (1.0 - abs(p.x)));
        a = clamp(cross_ + exp(-r * r * 10.0), 0.0, 1.0);
    }
    a *= vColor.a;
    if (a <= 0.002) discard;
    // Premultiplied output: additive particles leave the destination alpha untouched.
    oColor = vec4(vColor.rgb * shade * a, a * (1.0 - vAdditive));
}
)";

// Shared inputs and filters for the bloom and composite mains. Down13 averages five overlapping
// boxes: the inner four samples weigh 0.125 each, half of the total, and the four outer boxes
// share the other half, with the centre sample in all of them. Tent9 weighs corners 1, edges 2 and
// the centre 4, then divides by 16. Both sets of weights sum to 1, so a flat area keeps its
// brightness; a changed weight would brighten or darken every level. The Tent9 scale spreads the
// samples for a wider blur.
inline constexpr const char* BloomFilters = R"(
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uTexel; // texel size of uSource
layout(location = 0) out vec4 oColor;

vec3 Down13(vec2 uv) {
    vec3 A = texture(uSource, uv + uTexel * vec2(-1.0, -1.0)).rgb;
    vec3 B = texture(uSource, uv + uTexel * vec2(0.0, -1.0)).rgb;
    vec3 C = texture(uSource, uv + uTexel * vec2(1.0, -1.0)).rgb;
    vec3 D = texture(uSource, uv + uTexel * vec2(-0.5, -0.5)).rgb;
    vec3 E = texture(uSource, uv + uTexel * vec2(0.5, -0.5)).rgb;
    vec3 F = texture(uSource, uv + uTexel * vec2(-1.0, 0.0)).rgb;
    vec3 G = texture(uSource, uv).rgb;
    vec3 H = texture(uSource, uv + uTexel * vec2(1.0, 0.0)).rgb;
    vec3 I = texture(uSource, uv + uTexel * vec2(-0.5, 0.5)).rgb;
    vec3 J = texture(uSource, uv + uTexel * vec2(0.5, 0.5)).rgb;
    vec3 K = texture(uSource, uv + uTexel * vec2(-1.0, 1.0)).rgb;
    vec3 L = texture(uSource, uv + uTexel * vec2(0.0, 1.0)).rgb;
    vec3 M = texture(uSource, uv + uTexel * vec2(1.0, 1.0)).rgb;
    vec2 div = 0.25 * vec2(0.5, 0.125);
    return (D + E + I + J) * div.x + (A + B + G + F) * div.y + (B + C + H + G) * div.y +
           (F + G + L + K) * div.y + (G + H + M + L) * div.y;
}

vec3 Tent9(sampler2D tex, vec2 uv, vec2 texel, float scale) {
    vec4 d = texel.xyxy * vec4(1.0, 1.0, -1.0, 0.0) * scale;
    vec3 s = texture(tex, uv - d.xy).rgb;
    s += texture(tex, uv - d.wy).rgb * 2.0;
    s += texture(tex, uv - d.zy).rgb;
    s += texture(tex, uv + d.zw).rgb * 2.0;
    s += texture(tex, uv).rgb * 4.0;
    s += texture(tex, uv + d.xw).rgb * 2.0;
    s += texture(tex, uv + d.zy).rgb;
    s += texture(tex, uv + d.wy).rgb * 2.0;
    s += texture(tex, uv + d.xy).rgb;
    return s * (1.0 / 16.0);
}
)";

// Keeps only what exceeds the threshold, with a soft knee around it. With threshold 1 and knee
// 0.5, uThreshold is (1, 0.5, 1, 0.5): brightness 0.5 gives 0, brightness 1 gives a factor of
// 0.125, and at 1.5 the curve reaches 0.5, just where the straight part br - threshold takes over.
// The four values must be derived together or the two parts no longer join. All channels get the
// same factor, which preserves hue, and the floor of 1e-4 avoids dividing by zero on black. uClamp
// limits the filtered colour, so extreme highlights cannot flood the blur.
inline constexpr const char* BloomPrefilter = R"(
uniform vec4 uThreshold; // threshold, threshold - knee, 2 knee, 0.25 / knee
uniform float uClamp;
void main() {
    vec3 c = min(Down13(vUV), vec3(uClamp));
    float br = max(c.r, max(c.g, c.b));
    float rq = clamp(br - uThreshold.y, 0.0, uThreshold.z);
    rq = uThreshold.w * rq * rq;
    c *= max(rq, br - uThreshold.x) / max(br, 1e-4);
    oColor = vec4(c, 1.0);
}
)";

// Makes a smaller level from uSource. uTexel has to be set anew for each source, since the
// filter's offsets are counted in source texels.
inline constexpr const char* BloomDown = R"(
void main() { oColor = vec4(Down13(vUV), 1.0); }
)";

// Blurs uSource while enlarging it and adds uBase at full weight, so light accumulates from level
// to level rather than being averaged. uTexel belongs to uSource, not to uBase or the target. The
// target must be neither of the two textures, as GL leaves reading the texture being drawn to
// undefined.
inline constexpr const char* BloomUp = R"(
uniform sampler2D uBase;
uniform float uSampleScale;
void main() {
    oColor = vec4(Tent9(uSource, vUV, uTexel, uSampleScale) + texture(uBase, vUV).rgb, 1.0);
}
)";

// The order matters: bloom and exposure act on linear light, tone mapping brings it below 1, the
// vignette darkens it, and only then is it encoded as sRGB. The noise comes last, at most half an
// 8-bit step either way, so it works on display values. NeutralTonemap subtracts a small offset,
// then compresses peaks from 0.76 upwards. White at 1 becomes 0.96 after the offset, and newPeak
// is 1 - 0.0576 / 0.44, about 0.87. Very bright colours also drift towards white through g. The
// max with 0 keeps negative input out of the curve.
inline constexpr const char* Composite = R"(
uniform sampler2D uScene;
uniform float uBloomOn;
uniform float uBloomIntensity;
uniform vec3 uBloomTint;
uniform float uSampleScale;
uniform float uExposure;
uniform float uVignette;
uniform float uAspect;

// Tone mapping that keeps saturated colours saturated and only rolls off the brightest values.
vec3 NeutralTonemap(vec3 color) {
    const float startCompression = 0.8 - 0.04;
    const float desaturation = 0.15;
    float x = min(color.r, min(color.g, color.b));
    float offset = x < 0.08 ? x - 6.25 * x * x : 0.04;
    color -= offset;
    float peak = max(color.r, max(color.g, color.b));
    if (peak < startCompression) return color;
    const float d = 1.0 - startCompression;
    float newPeak = 1.0 - d * d / (peak + d - startCompression);
    color *= newPeak / peak;
    float g = 1.0 - 1.0 / (desaturation * (peak - newPeak) + 1.0);
    return mix(color, vec3(newPeak), g);
}

vec3 LinearToSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

void main() {
    vec3 c = texture(uScene, vUV).rgb;
    if (uBloomOn > 0.5) c += Tent9(uSource, vUV, uTexel, uSampleScale) * uBloomIntensity * uBloomTint;
    c = NeutralTonemap(max(c * uExposure, vec3(0.0)));
    vec2 v = (vUV - 0.5) * vec2(uAspect, 1.0) * 1.3;
    c *= 1.0 - uVignette * smoothstep(0.35, 1.1, length(v));
    c = LinearToSrgb(c);
    // A little noise hides banding in the dark gradients.
    float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    oColor = vec4(c + (n - 0.5) / 255.0, 1.0);
}
)";

} // namespace Engine::Render::Detail::Shaders
