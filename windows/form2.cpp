#include "form2.h"

using namespace quorvel::ui;

Form2::Form2() : FixedWindow("Выбор теста", 5655, 4425) { SetBackground(QColor(0x00, 0x00, 0xFF)); }
