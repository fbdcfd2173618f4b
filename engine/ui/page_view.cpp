/*
 * Builds a plain layout that describes itself as PageView and clones as its own type.
 */
#include "engine/ui/page_view.h"

namespace engine::ui {

PageView* PageView::create() {
    return engine::create<PageView>();
}

std::string PageView::getDescription() const {
    return "PageView";
}

Widget* PageView::createCloneInstance() const {
    return PageView::create();
}

}  // namespace engine::ui
