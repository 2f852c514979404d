#include "form1.h"

int main(int argc, char** argv) { return quorvel::ui::RunProgram(argc, argv); }
