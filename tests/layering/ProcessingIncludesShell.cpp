// Compiled only by the layering test, which expects this to fail: the processing layer does not
// link the shell, so the program's headers are not on its include path.
#include "shell/Application.h"
