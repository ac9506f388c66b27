// The engine binary carried inside the front end as a Qt resource.
//
// Link the static library engine_resource and call InitEngineResource once
// (after the application object exists, before the first batch); the engine's
// bytes can then be read from EngineResourcePath like any file, for
// ExtractResource to write them out.
#pragma once

#include <QString>

// ":/HELPCMD": the engine's resource path.
QString EngineResourcePath();

// Registers the resource; true when it can then be read.
bool InitEngineResource();
