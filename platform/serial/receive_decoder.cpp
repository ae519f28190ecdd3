// Decoding of the in-band line-error markers of the receive stream.
#include "receive_decoder.h"

#include <algorithm>

namespace quillet::serial {

DecodedReceive ReceiveDecoder::feed(QByteArrayView bytes, std::optional<LineErrorCounts> counts)
{
    const LineErrorCounts fresh = counts.value_or(LineErrorCounts{});
    DecodedReceive out;
    out.data.reserve(bytes.size());
    out.breakReceived = fresh.breaks > 0;
    out.framing = fresh.framing > 0;
    out.parity = fresh.parity > 0;
    m_unclaimed.breaks += fresh.breaks;
    m_unclaimed.framing += fresh.framing;
    m_unclaimed.parity += fresh.parity;

    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        switch (m_state) {
        case State::Plain:
            if (value == 0xFF)
                m_state = State::Escape;
            else
                out.data.append(byte);
            break;
        case State::Escape:
            if (value == 0xFF) {
                out.data.append(byte);
                m_state = State::Plain;
            } else if (value == 0x00) {
                m_state = State::Marker;
            } else {
                // Not a sequence the line discipline makes: keep both bytes rather than lose one.
                out.data.append('\xFF');
                out.data.append(byte);
                m_state = State::Plain;
            }
            break;
        case State::Marker:
            takeMarked(byte, out);
            m_state = State::Plain;
            break;
        }
    }

    // Counts left over from earlier reads are used first; what is left of this read's counts may
    // still meet its marker in the next read.
    m_unclaimed.breaks = std::min(m_unclaimed.breaks, fresh.breaks);
    m_unclaimed.framing = std::min(m_unclaimed.framing, fresh.framing);
    m_unclaimed.parity = std::min(m_unclaimed.parity, fresh.parity);
    return out;
}

void ReceiveDecoder::takeMarked(char c, DecodedReceive &out)
{
    if (c == '\0' && m_unclaimed.breaks > 0) {
        --m_unclaimed.breaks; // a break is an event, not a character
        return;
    }
    if (m_unclaimed.parity > 0) {
        --m_unclaimed.parity;
        out.data.append(m_parityReplace);
        out.parity = true;
        return;
    }
    if (m_unclaimed.framing > 0) {
        --m_unclaimed.framing;
        out.data.append(c);
        out.framing = true;
        return;
    }
    // Nothing counted for it: the driver keeps no counts (or lost them).
    if (c == '\0') {
        out.breakReceived = true;
        return;
    }
    out.data.append(c);
    out.framing = true;
}

} // namespace quillet::serial
