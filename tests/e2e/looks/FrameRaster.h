// A recorded frame drawn again on the CPU, as the OpenGL device draws it (premultiplied colours,
// textures sampled bilinearly, "one, one minus source alpha" blending, calls in issue order), and
// every run of text measured against what was drawn under it before the text came.
//
// Observes the recorder for the length of Compose; owns the picture and the measures.
#pragma once

#include "platform/render/RecordingRenderDevice.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace wf::test {

// WCAG's relative luminance of a straight sRGB colour, and the contrast ratio of two of them.
float RelativeLuminance(const glm::vec3& rgb);
float ContrastRatio(const glm::vec3& a, const glm::vec3& b);

// One run of text: glyphs of one colour on one line, side by side.
struct TextRun {
    RenderPass Pass = RenderPass::Ui;
    glm::vec2 Min{0.0f}; // screen pixels from the bottom left
    glm::vec2 Max{0.0f};
    glm::vec3 Ink{0.0f};        // the text's colour as it lands (its alpha blended in)
    glm::vec3 Background{0.0f}; // what lies under the ink where the contrast is lowest
    // The contrast of the ink with what is under it, at the tenth percentile of the inked pixels (a
    // glyph's edge over a button's rim does not make a whole label fail).
    float Contrast = 0.0f;
    float GlyphHeight = 0.0f; // the median glyph box height, pixels
    float Alpha = 1.0f;       // the text's own opacity (below 1 while it fades in or out)
    int InkedPixels = 0;
    // The share of its inked pixels that something drawn after it covers, however faintly (a button
    // over a label, a popup's dimmed backdrop).
    float Covered = 0.0f;
};

class FrameRaster {
public:
    // Composes the device's last frame; the device must keep geometry and pixels.
    explicit FrameRaster(const RecordingRenderDevice& device);

    const std::vector<TextRun>& Texts() const { return _texts; }
    glm::ivec2 Size() const { return _size; }
    // The composed colour at a pixel (from the bottom left), straight.
    glm::vec3 At(int x, int y) const;
    // Writes the picture as a PNG (for looking at what a test measured); false when it cannot.
    bool Write(const std::string& path) const;

private:
    void DrawCall(const RecordedCall& call, bool measure);
    void MeasureCover();
    glm::vec4 Sample(const RecordedTexture& texture, glm::vec2 uv) const;

    const RecordingRenderDevice& _device;
    glm::ivec2 _size{0};
    std::vector<glm::vec4> _pixels; // premultiplied, row 0 at the bottom
    std::vector<TextRun> _texts;
    // Per pixel: the call that last drew over it visibly (its place in the frame, from 1).
    std::vector<std::uint32_t> _lastDrawn;
    std::uint32_t _call = 0;
    // Per run: its call and its inked pixels.
    std::vector<std::pair<std::uint32_t, std::vector<glm::ivec2>>> _inked;
};

} // namespace wf::test
