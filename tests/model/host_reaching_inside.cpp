// A host that includes a header of the model's insides: it must not compile
// (tests/model/CMakeLists.txt builds it and expects the error).
#include "model/internal/update.h"
