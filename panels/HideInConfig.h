#pragma once
// HideInConfig: a marker for fields that authoring tools leave out of their
// configuration views. Nothing reads it at run time.
namespace Velkin::Config {

struct HideInConfig {};

} // namespace Velkin::Config
