#include "drawing_window/form1.h"
#include "runtime/form_runtime.h"

// The program's start: it hands Form1 to the runtime layer, which never gives control back.
int main() { return vorn::runForm(vorn::form1Description(), vorn::form1Events()); }
