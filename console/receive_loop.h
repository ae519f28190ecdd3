// The receive loop: drains the port's received text chunk by chunk, echoes each chunk into List1,
// decodes its reply code through the reply table, and after every chunk shows the money total,
// refreshes the debug rows and appends the chunk to log.txt.
#pragma once

#include <QByteArray>

#include <cstdint>

namespace quillet {

class frmQuillet;
class Trap;

// What the loop reads of the port. The window's loop reads its serial control; tests may stand in a
// port whose reads fail, or whose further read finds text.
class ReceiveSource {
public:
    virtual ~ReceiveSource() = default;
    virtual std::int16_t inBufferCount() = 0; // characters waiting
    virtual QByteArray input() = 0;           // takes the waiting characters (as many as one read returns)
    virtual std::int16_t inputLen() = 0;      // the most characters one read returns; 0: all
};

// Runs the loop until no characters wait; every step runs under `trap`, which logs a failing step.
// A failing or empty read ends the loop, so it always ends and never decodes a chunk twice.
void runReceiveLoop(frmQuillet &window, ReceiveSource &source, const Trap &trap);

} // namespace quillet
