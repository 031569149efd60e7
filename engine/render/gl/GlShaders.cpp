#include "engine/render/gl/GlShaders.h"

#include "engine/render/Model.h"

namespace engine::gl {

namespace {

// Sun, ambient light and fog are worked out per vertex: the sun's light is the same all over a
// flat face, and a software rasteriser pays for every instruction and every interpolated value
// once per pixel. What is left per pixel is one texture read and a multiply (an add more with
// fog, which is a variant of its own), plus the point lights of the variants that have some
// (they fall off too fast for vertices to carry them).
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_color;
#ifdef LIGHTMAP
layout(location = 9) in vec2 a_uv2;
out vec2 v_uv2;
#endif
#ifdef SKIN
layout(location = 10) in uvec4 a_joints;
layout(location = 11) in vec4 a_weights;
uniform mat4 u_joints[MAX_JOINTS];  // model space
#endif
uniform mat4 u_viewProj;
#if defined(FOG) || defined(SKIN)
uniform vec3 u_cameraPos;
#endif
#ifdef FOG
uniform vec4 u_fog;  // start, 1 / (end - start), unused, unused
uniform vec3 u_fogColor;
uniform vec3 u_emission;
#endif
#ifdef LIT
uniform vec3 u_lightDir;  // the way the light travels
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
#endif
out vec2 v_uv;
out vec4 v_tint;  // colour, times the light when no point lights follow, times what fog leaves
#ifdef FOG
out vec3 v_fogged;  // the fog's own share of the colour
#endif
#if POINT_LIGHTS > 0
out vec3 v_light;
out vec3 v_worldPos;
out vec3 v_normal;
#endif
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
#ifdef SKIN
    model = model * (u_joints[a_joints.x] * a_weights.x + u_joints[a_joints.y] * a_weights.y +
                     u_joints[a_joints.z] * a_weights.z + u_joints[a_joints.w] * a_weights.w);
#endif
    vec4 world = model * vec4(a_position, 1.0);
    vec4 color = a_color * i_color;
#ifdef FOG
    float fog = clamp((distance(world.xyz, u_cameraPos) - u_fog.x) * u_fog.y, 0.0, 1.0);
    // Glow fades into the fog like the lit colour does.
    v_fogged = u_fogColor * fog + u_emission * (1.0 - fog);
    vec3 rgb = color.rgb * (1.0 - fog);
#else
    vec3 rgb = color.rgb;
#endif
#ifdef LIT
    // For rotation * scale, dividing by the squared column lengths gives the inverse-transpose.
    mat3 m3 = mat3(model);
    vec3 lenSq = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    vec3 n = normalize(m3 * (a_normal / max(lenSq, vec3(1e-12))));
    vec3 light = u_ambient + u_lightColor * max(dot(n, -u_lightDir), 0.0);
#ifdef SKIN
    // Figures get a rim of the stage's light where they turn away from the eye, which keeps
    // their outline readable on floors of their own colour.
    float rim = 1.0 - max(dot(n, normalize(u_cameraPos - world.xyz)), 0.0);
    light += 0.6 * rim * rim * rim * (u_ambient + u_lightColor);
#endif
#if POINT_LIGHTS > 0
    v_light = light;
    v_worldPos = world.xyz;
    v_normal = n;
#else
    rgb *= light;
#endif
#endif
    v_uv = a_uv;
#ifdef LIGHTMAP
    v_uv2 = a_uv2;
#endif
    v_tint = vec4(rgb, color.a);
    gl_Position = u_viewProj * world;
}
)";

const char* kMeshFragment = R"(
in vec2 v_uv;
in vec4 v_tint;
#ifdef FOG
in vec3 v_fogged;
#endif
uniform sampler2D u_texture;
#ifndef FOG
uniform vec3 u_emission;
#endif
#ifdef LIGHTMAP
in vec2 v_uv2;
uniform sampler2D u_lightmap;
#endif
#if POINT_LIGHTS > 0
in vec3 v_light;
in vec3 v_worldPos;
in vec3 v_normal;
uniform vec4 u_pointPosRange[POINT_LIGHTS];
uniform vec3 u_pointColor[POINT_LIGHTS];
#endif
#ifdef ONE_LEVEL
uniform float u_level;
#endif
out vec4 o_color;
void main() {
#ifdef ONE_LEVEL
    vec4 tinted = textureLod(u_texture, v_uv, u_level) * v_tint;
#else
    vec4 tinted = texture(u_texture, v_uv) * v_tint;
#endif
#if POINT_LIGHTS > 0
    vec3 n = normalize(v_normal);
    vec3 light = v_light;
    // A fixed count: the loop unrolls and reads the lights at constant indices, where a count
    // read from a uniform would have a software rasteriser run every iteration for every pixel.
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = u_pointPosRange[i].xyz - v_worldPos;
        float dist = length(d);
        float fade = clamp(1.0 - dist / u_pointPosRange[i].w, 0.0, 1.0);
        light += u_pointColor[i] * (fade * fade) * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
    tinted.rgb *= light;
#endif
#ifdef LIGHTMAP
    // The bake stores half the light, so a mid-grey texel is fully lit and brighter is possible.
    tinted.rgb *= 2.0 * texture(u_lightmap, v_uv2).rgb;
#endif
#ifdef FOG
    tinted.rgb += v_fogged;
#else
    tinted.rgb += u_emission;
#endif
    o_color = tinted;
}
)";

// The inverted hull: each vertex pushed out along its normal as seen on screen, by a width in
// pixels, so the back faces left after culling the front ones show as a rim of even width around
// the figure, near or far. The width is given for 720 lines and grows with taller screens, so
// the rim looks the same on every phone.
const char* kOutlineVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_color;  // the outline's colour; alpha: its width
#ifdef SKIN
layout(location = 10) in uvec4 a_joints;
layout(location = 11) in vec4 a_weights;
uniform mat4 u_joints[MAX_JOINTS];  // model space
#endif
uniform mat4 u_viewProj;
uniform vec2 u_viewport;  // pixels
out vec3 v_color;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
#ifdef SKIN
    model = model * (u_joints[a_joints.x] * a_weights.x + u_joints[a_joints.y] * a_weights.y +
                     u_joints[a_joints.z] * a_weights.z + u_joints[a_joints.w] * a_weights.w);
#endif
    vec4 clip = u_viewProj * (model * vec4(a_position, 1.0));
    mat3 m3 = mat3(model);
    vec3 lenSq = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    vec3 n = m3 * (a_normal / max(lenSq, vec3(1e-12)));
    vec2 onScreen = (u_viewProj * vec4(n, 0.0)).xy * u_viewport;
    float len = length(onScreen);
    vec2 dir = len > 1e-12 ? onScreen / len : vec2(0.0);
    float pixels = i_color.a * u_viewport.y / 720.0;
    clip.xy += dir * (2.0 * pixels / u_viewport) * clip.w;
    v_color = i_color.rgb;
    gl_Position = clip;
}
)";

// The outline shells and the sky: one opaque colour a vertex, passed through.
const char* kFlatColourFragment = R"(
in vec3 v_color;
out vec4 o_color;
void main() {
    o_color = vec4(v_color, 1.0);
}
)";

const char* kSpriteVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

const char* kSpriteFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

// A grid of cells covering the screen at the far plane; the depth test keeps it behind
// everything. The gradient is worked out at the grid's corners and only blended per pixel: the
// curve is smooth away from the horizon and the rows are a few pixels tall, and a software
// rasteriser would otherwise pay a normalisation and a power for every pixel, hidden or not.
const char* kSkyVertex = R"(
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform float u_exponent;
out vec3 v_color;
void main() {
    // Six corners a cell, cells row by row.
    const ivec2 corner[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1),
                                     ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
    int cell = gl_VertexID / 6;
    ivec2 at = ivec2(cell % SKY_COLUMNS, cell / SKY_COLUMNS) + corner[gl_VertexID % 6];
    vec2 ndc = vec2(at) / vec2(SKY_COLUMNS, SKY_ROWS) * 2.0 - 1.0;
    vec4 p = u_invViewProj * vec4(ndc, -1.0, 1.0);
    float h = normalize(p.xyz / p.w - u_cameraPos).y;
    v_color = h >= 0.0 ? mix(u_horizon, u_top, pow(h, u_exponent))
                       : mix(u_horizon, u_bottom, pow(-h, u_exponent));
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

std::string ShaderHeader(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
              : "#version 330 core\n";
}

GLuint BuildProgram(ProgramKind kind, bool es, std::string& error, int pointLights, bool fog,
                    bool skinned) {
    std::string header = ShaderHeader(es);
    const bool mesh = kind == ProgramKind::MeshLit || kind == ProgramKind::MeshUnlit ||
                      kind == ProgramKind::MeshLightmap || kind == ProgramKind::MeshLightmapLevel;
    if (fog && mesh) header += "#define FOG 1\n";
    if (skinned && (mesh || kind == ProgramKind::MeshOutline))
        header += "#define SKIN 1\n#define MAX_JOINTS " + std::to_string(kMaxSkinJoints) + "\n";
    const char* vs = kMeshVertex;
    const char* fs = kMeshFragment;
    switch (kind) {
        case ProgramKind::MeshLit:
            header += "#define LIT 1\n#define POINT_LIGHTS " + std::to_string(pointLights) + "\n";
            break;
        case ProgramKind::MeshUnlit:
            header += "#define POINT_LIGHTS 0\n";
            break;
        case ProgramKind::MeshLightmap:
            header += "#define LIGHTMAP 1\n#define POINT_LIGHTS 0\n";
            break;
        case ProgramKind::MeshLightmapLevel:
            header += "#define LIGHTMAP 1\n#define ONE_LEVEL 1\n#define POINT_LIGHTS 0\n";
            break;
        case ProgramKind::MeshOutline:
            vs = kOutlineVertex, fs = kFlatColourFragment;
            break;
        case ProgramKind::Sprite:
            vs = kSpriteVertex, fs = kSpriteFragment;
            break;
        case ProgramKind::Sky:
            header += "#define SKY_COLUMNS " + std::to_string(kSkyColumns) + "\n#define SKY_ROWS " +
                      std::to_string(kSkyRows) + "\n";
            vs = kSkyVertex, fs = kFlatColourFragment;
            break;
    }
    GLuint v = Compile(GL_VERTEX_SHADER, header + vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, header + fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace engine::gl
