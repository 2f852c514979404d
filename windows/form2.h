#pragma once

#include "window_kit.h"

// The test chooser.
class Form2 : public quorvel::ui::FixedWindow {
public:
    Form2();
};
