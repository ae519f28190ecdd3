// Runs a step and hands back the error it threw, if any: the tests check numbers and texts.
#pragma once

#include "trap.h"

#include <optional>

template <class Step> std::optional<quillet::Error> failureOf(Step &&step)
{
    try {
        step();
    } catch (const quillet::Error &error) {
        return error;
    }
    return std::nullopt;
}
