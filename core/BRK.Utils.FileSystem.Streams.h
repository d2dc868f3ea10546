#pragma once
// filled in by the encodings unit
