#pragma once
// The renderer's GLSL, written once for both GLSL 330 core and GLSL ES 3.00: only the first lines
// (version, precision, variant defines) differ.
#include <epoxy/gl.h>

#include <string>

#include "engine/render/SkyCover.h"

namespace engine::gl {

// MeshLightmapLevel: a lightmapped mesh whose main texture is read at one mip level for the whole
// draw (u_level) rather than one per pixel.
enum class ProgramKind {
    MeshLit,
    MeshUnlit,
    MeshLightmap,
    MeshLightmapLevel,
    MeshOutline,
    Sprite,
    Sky
};

// Compiles and links one program; 0 with `error` set on failure. A lit program is made for a
// fixed number of point lights; mesh programs with or without distance fog, and skinned (joint
// matrices blended per vertex) or not. A lightmapped mesh program adds up no lights. An outline
// program (skinned or not) draws a mesh's shell in one flat colour.
GLuint BuildProgram(ProgramKind kind, bool es, std::string& error, int pointLights = 0,
                    bool fog = false, bool skinned = false);

// The source header for either dialect (exposed so tests can check both compile).
std::string ShaderHeader(bool es);

}  // namespace engine::gl
