// A rectangle of an atlas region (or plain white) filling its RectTransform.
//
// Simple stretches the region; Sliced keeps the region's 9-slice borders at their pixel size (one
// atlas pixel a canvas unit); RoundedRect draws the toolkit's "rounded_rect" region sliced so that its
// corners have a radius of Roundness canvas units; Filled shows FillAmount (0..1) of the region:
// horizontally from the left (from the right with FillFromEnd), vertically from the bottom (from
// the top), or radially clockwise from twelve o'clock (counter-clockwise). Borders too large for
// the rectangle shrink in proportion. The region is looked up by name in the installed
// ArtLibrary when drawn; without one, or for an unknown name (logged once), the image is white.
#pragma once

#include "platform/render/RenderTypes.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <string>
#include <string_view>
#include <vector>

namespace wf {

enum class ImageType { Simple, Sliced, Filled, RoundedRect };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    ImageType Type = ImageType::Simple;
    FillMethod Fill = FillMethod::Horizontal;
    float FillAmount = 1.0f;
    bool FillFromEnd = false;
    // Corner radius of a RoundedRect image, in canvas units.
    float Roundness = 20.0f;

    // The atlas region drawn ("" for plain white).
    void SetSprite(std::string_view region);
    const std::string& Sprite() const { return _sprite; }

    void Submit(RenderContext& context, float groupAlpha) override;

    // Local-space triangles of this image for its current rectangle (what Submit draws); uvs
    // are fractions of the region (0..1, v up) until Submit maps them into the atlas.
    void BuildMesh(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) const;

private:
    struct Resolved {
        TextureId Texture = 0;
        UvRect Uv = FullUv;
        glm::vec4 Border{0.0f}; // pixels: left, bottom, right, top
        glm::vec2 Size{0.0f};   // region size in pixels
        friend bool operator==(const Resolved&, const Resolved&) = default;
    };
    Resolved Resolve() const;
    // Everything the submitted mesh is made from: the same key, the same mesh.
    struct MeshKey {
        UiRect Box; // its rect transform's
        Resolved Region;
        ImageType Type = ImageType::Simple;
        FillMethod Fill = FillMethod::Horizontal;
        float FillAmount = 1.0f;
        bool FillFromEnd = false;
        float Roundness = 0.0f;
        friend bool operator==(const MeshKey&, const MeshKey&) = default;
    };

    std::string _sprite;
    mutable bool _warned = false;
    // The mesh last submitted (uvs in the atlas), kept while its key holds.
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    MeshKey _meshKey;
    bool _meshKept = false;
};

} // namespace wf
