// What a renderer behaviour is handed when it submits: the frame's renderer, the camera it is
// seen through and the glyph textures text draws from. Valid only during the submission.
#pragma once

namespace wf {

class Renderer;
class OrthographicCamera;
class GlyphTextures;

struct RenderContext {
    Renderer& Render;
    const OrthographicCamera& Camera;
    GlyphTextures& Glyphs;
};

} // namespace wf
