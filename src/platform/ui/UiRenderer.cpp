#include "platform/ui/UiRenderer.h"

#include "platform/render/components/GlyphTextures.h"
#include "platform/render/components/SceneRenderer.h"
#include "platform/ui/Graphic.h"

namespace wf {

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
    for (const UiNode& n : _nodes) {
        n.Target->Submit(context, n.Alpha);
    }
}

} // namespace wf
