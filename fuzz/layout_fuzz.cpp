// An editor layout: loaded, laid out, cloned and drawn.

#include "engine/scene/scene.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/widget.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Scene* scene = fuzz::FreshGame();
    engine::FileUtils::getInstance()->addMemoryFile("UI/Fuzz.csb", fuzz::Text(data, size));
    engine::Node* root = engine::ui::LayoutLoader::load("UI/Fuzz.csb");
    if (root) {
        engine::ui::LayoutLoader::doLayout(root);
        scene->addChild(root);
        // A root that is a plain Node has no clone and is drawn alone. A widget's copy joins the
        // same scene, so the frames below draw both trees.
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(root)) {
            if (engine::ui::Widget* copy = widget->clone()) scene->addChild(copy);
        }
        fuzz::DrawFrames(2);
    }
    // The path is the same for every input, so the loader's cache is purged even when no root came
    // back.
    engine::ui::LayoutLoader::purgeCache();
    return 0;
}
