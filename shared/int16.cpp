#include "int16.h"

#include "failure.h"

#include <string>

namespace quorvel {

void ThrowOverflow(std::string_view what) {
    throw Failure("Произошло переполнение: " + std::string(what) +
                  " выходит за пределы от -32768 до 32767.");
}

}  // namespace quorvel
