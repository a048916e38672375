#include "app/app_shell.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KitPlugin)
Q_IMPORT_QML_PLUGIN(PlenvikAppPlugin)

int main(int argc, char *argv[])
{
    return plenvik::runApplication(argc, argv);
}
