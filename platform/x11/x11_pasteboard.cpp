// The drag pasteboard's change count on X11: every new owner of the drag selection ("XdndSelection")
// or of the clipboard counts as a change, as new data on the pasteboard does on the platform.
#include <xcb/xfixes.h>

#include "platform/x11/x11_services.h"

namespace platform::x11 {

long X11UiServices::dragPasteboardChangeCount() {
  xcb_connection_t* x = c_.xcb();
  if (!watchingSelections_) {
    watchingSelections_ = true;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(x, &xcb_xfixes_id);
    if (!ext || !ext->present) return 0;
    free(xcb_xfixes_query_version_reply(x, xcb_xfixes_query_version(x, 4, 0), nullptr));
    const std::uint8_t notifyType = ext->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    c_.addListener([this, notifyType](const xcb_generic_event_t& event) {
      if ((event.response_type & 0x7F) == notifyType) ++selectionChanges_;
    });
    for (const char* selection : {"XdndSelection", "CLIPBOARD"}) {
      xcb_xfixes_select_selection_input(x, c_.root(), c_.atom(selection),
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                            XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                            XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }
    c_.flush();
  }
  // Owner changes made before this call have reached the server; take their notices in.
  c_.sync();
  c_.pump();
  return selectionChanges_;
}

}  // namespace platform::x11
