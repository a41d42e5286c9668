#include "platform/ui/UiRenderer.h"

#include "platform/render/components/GlyphTextures.h"
#include "platform/render/components/RendererBehaviour.h"
#include "platform/render/components/SceneRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace wf {

namespace {
// Where a local rectangle of an element lands on screen (UI transforms map to pixels).
ViewRect ScreenBox(const UiRect& local, const Transform& transform) {
    return RendererBehaviour::PlacedRect(transform.LocalToWorld(), local.Min, local.Max);
}
} // namespace

UiRenderer::UiRenderer(SceneRenderer& scenes) : _scenes(scenes) {
    _passId = _scenes.AddPass([this](RenderContext& context) { Submit(context); });
}

UiRenderer::~UiRenderer() {
    _scenes.RemovePass(_passId);
}

void UiRenderer::Submit(RenderContext& context) {
    UiTree::Collect(_nodes);
    for (const UiNode& n : _nodes) {
        n.Target->Prepare(context);
    }
    // Text laid out just now may have added glyphs: upload them before anything draws from them.
    context.Glyphs.UploadDirty();
    _culled = 0;
    const Canvas* clipOf = nullptr;
    const RectTransform* clipRect = nullptr;
    ViewRect clip;
    for (const UiNode& n : _nodes) {
        if (n.Root != clipOf) {
            // Nodes come canvas by canvas: the clip changes only between root canvases.
            clipOf = n.Root;
            clipRect = n.Root->Object().GetBehaviour<RectTransform>();
            if (clipRect)
                clip = ScreenBox(clipRect->Rect(), n.Root->GetTransform());
        }
        if (clipRect && !ScreenBox(n.Target->DrawnRect(), n.Target->GetTransform()).Overlaps(clip)) {
            ++_culled;
            continue;
        }
        n.Target->Submit(context, n.Alpha);
    }
}

} // namespace wf
