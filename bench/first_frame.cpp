/*
 * Times how long a spawned program takes to draw its first frame on an X display, using only the X
 * server's own events. It opens a separate X connection and listens for windows created under the
 * root. It starts the program with DISPLAY set and Qt's xcb platform, and puts a DAMAGE watch on
 * each new window. The first damage report stops the clock, reads the child's VmHWM and kills the
 * child. Connection closes the X connection on every return and every throw.
 */
#include "first_frame.h"

#include "peak_memory.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace first_frame {
namespace {

struct Connection {
    xcb_connection_t *xcb;
    ~Connection() { xcb_disconnect(xcb); }
};

}  // namespace

Timing measure(const QString &display, const QString &program, const QStringList &arguments,
               const QString &workingDirectory) {
    Connection connection{xcb_connect(display.toLocal8Bit().constData(), nullptr)};
    if (xcb_connection_has_error(connection.xcb)) throw std::runtime_error("cannot open X display " + display.toStdString());
    xcb_connection_t *c = connection.xcb;
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) throw std::runtime_error("the X server has no DAMAGE extension");
    // The DAMAGE extension expects a version query before its other requests; the reply is only
    // freed.
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // SubstructureNotify on the root reports a CreateNotify for every top-level window any client
    // creates. This is why no other client may be creating windows during the measurement.
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(c);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(workingDirectory);
    child.setProcessChannelMode(QProcess::ForwardedChannels);

    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    if (!child.waitForStarted()) throw std::runtime_error("cannot start " + program.toStdString());
    const std::string pid = std::to_string(child.processId());

    pollfd descriptor{xcb_get_file_descriptor(c), POLLIN, 0};
    // Polls with a 100 ms wait when no event is queued, so the loop does not spin and still checks
    // the one-minute deadline.
    while (clock.elapsed() < 60'000) {
        std::unique_ptr<xcb_generic_event_t, decltype(&free)> event(xcb_poll_for_event(c), &free);
        if (!event) {
            poll(&descriptor, 1, 100);
            continue;
        }
        // Masking off the top bit clears the flag that marks events sent by another client.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Watched from its creation, so that no drawing comes before the watch.
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event.get());
            xcb_damage_create(c, xcb_generate_id(c), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(c);
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            // The time and memory are read before the kill, so they describe the program at its
            // first frame.
            const Timing timing{clock.nsecsElapsed() / 1e9, peak_memory::mebibytes("VmHWM", pid)};
            child.kill();
            child.waitForFinished();
            return timing;
        }
    }
    child.kill();
    child.waitForFinished();
    throw std::runtime_error(program.toStdString() + " drew nothing within a minute");
}

}  // namespace first_frame
