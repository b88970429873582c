#pragma once

#include "hud/HUDCommand.h"

// What the panel does with one key-down: perform a command and consume the event, consume it and
// do nothing, or let the focused control process it as usual.
struct KeyDisposition
{
    enum class Kind { command, swallow, pass };

    Kind kind = Kind::pass;
    HUDCommand command;

    static KeyDisposition perform(HUDCommand command) { return {Kind::command, command}; }
    static KeyDisposition swallow() { return {Kind::swallow, {}}; }
    static KeyDisposition pass() { return {Kind::pass, {}}; }

    friend bool operator==(const KeyDisposition &a, const KeyDisposition &b)
    {
        return a.kind == b.kind && (a.kind != Kind::command || a.command == b.command);
    }
};
