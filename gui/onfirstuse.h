// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A window that is built when it is first asked for, so that the program's start pays only for
// the window it shows. Once built it lives as long as its holder; it is only shown and hidden.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace mirelo
{

template <class Window> class OnFirstUse
{
public:
    explicit OnFirstUse(std::function<std::unique_ptr<Window>()> make) : make_(std::move(make)) {}

    // The window, built now if it was not yet.
    Window& get()
    {
        if (!window_)
            window_ = make_();
        return *window_;
    }
    Window* operator->() { return &get(); }
    // Whether the window has been built.
    bool built() const { return window_ != nullptr; }

private:
    std::function<std::unique_ptr<Window>()> make_;
    std::unique_ptr<Window> window_;
};

} // namespace mirelo
