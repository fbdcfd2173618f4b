#pragma once

#include <string>

#include "engine/ui/layout.h"

namespace engine::ui {

// A paged container; here a plain layout with a background and no paging.
class PageView : public Layout {
public:
    static PageView* create();
    std::string getDescription() const override;

protected:
    Widget* createCloneInstance() const override;
};

}  // namespace engine::ui
