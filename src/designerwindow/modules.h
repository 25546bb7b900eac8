// The program's modules, loaded the first time a window of theirs is asked for, so that
// the large libraries they need stay out of start-up. Each module is a Qt plugin whose
// root object offers one interface of a versioned identifier (chartswindow/module.h,
// goalwindow/module.h); a module that offers another, or is no plugin at all, is refused
// with the reason rather than called.
#pragma once

#include <QObject>
#include <QString>

namespace designer {

// The root object of the module file fileName, checked to offer the interface iid: beside
// the program in the build, in the program's library folder once installed. The module
// stays loaded until the program ends. nullptr, with the reason in error (in the window's
// language), when it can't be found or loaded or offers another interface.
QObject* loadModule(const char* fileName, const char* iid, QString& error);

// The same, as the interface Interface (declared with Q_DECLARE_INTERFACE).
template <class Interface> Interface* loadModule(const char* fileName, QString& error) {
    const char* iid = qobject_interface_iid<Interface*>();
    return qobject_cast<Interface*>(loadModule(fileName, iid, error));
}

} // namespace designer
