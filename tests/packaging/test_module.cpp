// A module for the tests of the program's loader: a Qt plugin whose metadata names the
// interface UD_TEST_MODULE_IID, given by the build, and whose root object offers none. Built
// under the names of the program's modules (with the identifier of an older version, or of
// the other module) and under names of its own.
#include <QObject>
#include <QtPlugin>

class TestModule : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID UD_TEST_MODULE_IID)
};

#include "test_module.moc"
