/*
 * Keeps Form1's fixed description and event table, each built once on first call as a
 * function-local static and handed out by reference.
 */
#include "drawing_window/form1.h"

#include "drawing_window/assets.h"
#include "drawing_window/drawing_run.h"

namespace vorn {

const FormDescription& form1Description() {
  static const FormDescription form1{
      .name = "Form1",
      .caption = "Vorn",
      .backColor = 0x80000005,  // the window-background system colour
      .drawWidth = 8,
      .drawMode = 10,  // not-xor-pen
      .picture = kBackgroundJpeg,
      .icon = kWindowIcon,
      .clientLeft = 60,
      .clientTop = 345,
      .clientWidth = 15240,
      .clientHeight = 10260,
      .startUpPosition = 3,
  };
  return form1;
}

const FormEvents& form1Events() {
  // Click is the table's only entry; a click starts DrawingRun, which leaves only by throwing or
  // by ending the program.
  static const FormEvents events{.Click = DrawingRun};
  return events;
}

}  // namespace vorn
