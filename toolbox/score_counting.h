// How many measures, staff systems, pages and staves the score has, and the
// cached counts of FTX_CountItems.
#ifndef TOOLBOX_SCORE_COUNTING_H
#define TOOLBOX_SCORE_COUNTING_H

extern "C" {
// The number of records {1, 0}, {2, 0}, ... of tag that exist before the
// first missing one, each asked for without a buffer.
short QKGEN_CountNoOfLinearItems(unsigned int tag, int size);
short QKGEN_CalcNoOfMeasures(void);
short QKGEN_CountNoOfStaffSystems(void);
short QKGEN_CountNoOfPages(void);
short QKGEN_CountNoOfStaves(void);

// The count of one kind of item: 1 measures, 2 entries of instrument list 0,
// 3 staff systems, 4 pages, 5 to 7 three other kinds of numbered records;
// -1 for any other kind. Every kind but 2 is cached for the process and the
// cache is checked against the score at each call; a stale count is
// searched again.
short FTX_CountItems(short kind);

// Whether stored is still the count of the tag's records: record {stored, 0}
// exists and record {stored + 1, 0} does not. buffer (may be null) receives
// the loads.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the plug-in kit's own name, exported as such
bool _CheckStoredCounter(short stored, unsigned int tag, int size, void* buffer);
}

#endif  // TOOLBOX_SCORE_COUNTING_H
