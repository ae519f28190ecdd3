// Turns the receive stream of a port that marks line errors in-band (termios PARMRK) back into
// characters and line errors. A marker can be split across reads, so the decoder keeps its state
// from one read to the next.
//
// In the stream a literal 0xFF arrives as FF FF, a break as FF 00 00 and a character received with
// a framing or parity error as FF 00 c. The marker does not say framing or parity: where the driver
// counts its line errors, the counts read with the bytes decide; where it counts nothing, FF 00 00
// is taken as a break and FF 00 c as a framing error.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace quillet::serial {

// Line errors the driver counted since the previous read (deltas of its counters).
struct LineErrorCounts {
    int breaks = 0;
    int framing = 0;
    int parity = 0;
};

struct DecodedReceive {
    QByteArray data;          // the characters, markers removed, parity-error characters replaced
    bool breakReceived = false;
    bool framing = false;
    bool parity = false;
};

class ReceiveDecoder {
public:
    explicit ReceiveDecoder(char parityReplace = '?') : m_parityReplace(parityReplace) {}

    // Decodes the next bytes read. `counts` are the driver's counts for this read, or nullopt where
    // the driver keeps none.
    DecodedReceive feed(QByteArrayView bytes, std::optional<LineErrorCounts> counts);

    // True when no marker is half read.
    bool idle() const { return m_state == State::Plain; }

private:
    enum class State { Plain, Escape, Marker };
    void takeMarked(char c, DecodedReceive &out);

    char m_parityReplace;
    State m_state = State::Plain;
    // Errors counted whose marked character has not been read yet. A count waits for its marker
    // one read at most (the marker may be split, or still on its way); then it is dropped, so a
    // count whose character the driver lost cannot misfile a later one.
    LineErrorCounts m_unclaimed;
};

} // namespace quillet::serial
