#pragma once
// The team's glossary on the PostgreSQL server of its translation memory:
// tables of its own beside the memory's (oblu_glossary_terms, and
// oblu_glossary_schema with the version of their layout), made by the first
// editor or command that needs them under an advisory lock of their own, so
// that the memory's tables and the glossary's are made and upgraded apart.
//
// - One row per languages, source and target: a unique index makes two
//   editors adding the same term at once leave one row, the later addition
//   an update of the earlier (its note and part of speech, where it gives
//   them).
// - The terms of one call are written in one order (by languages and texts)
//   for every editor, so that two imports of overlapping files wait for
//   each other instead of deadlocking; a transaction the server still
//   chose to break is run again.
// - A connection that breaks makes the call fail with the reason; the next
//   call connects again.
//
// Made through MakePostgresGlossaryEngine (uLangEditorCore.Glossary.Engine.h).
