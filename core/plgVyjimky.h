// How a failure raised inside one of the plug-in's own forms, while it runs, reaches the user.
#pragma once
#include <exception>
#include <functional>
#include <string>

class TOrbeno;

//! Shows the failure text, message numbers translated, through the host's `Chyba`; when the host cannot
//! show it (or there is none), the application's own error box shows it instead.
void ZobrazVyjimku(const TOrbeno& H, const std::string& text);
//! The same for an exception.
void ZobrazVyjimku(const TOrbeno& H, const std::exception& e);
//! Runs an event handler of a form; a failure it raises is shown with `ZobrazVyjimku` and goes no further.
void ObsluzUdalost(const TOrbeno& H, const std::function<void()>& udalost);
