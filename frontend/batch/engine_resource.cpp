#include "engine_resource.h"

#include <QFileInfo>
#include <QtGlobal>

// Q_INIT_RESOURCE declares the generated init function in the namespace of
// the function that holds it, which must be the global one.
static void registerEngineResource()
{
    Q_INIT_RESOURCE(engine);
}

QString EngineResourcePath()
{
    return QStringLiteral(":/HELPCMD");
}

bool InitEngineResource()
{
    registerEngineResource();
    return QFileInfo(EngineResourcePath()).isFile();
}
