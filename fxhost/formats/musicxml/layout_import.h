// A MusicXML score's layout in the host's terms, so that the score toolbox
// answers about the score the user engraved rather than a made-up one:
// - one staff per staff of each part (<staves>), the parts in order, one
//   instrument list slot per staff;
// - a staff is hidden where <staff-details print-object="no"> hides it (with
//   no number: every staff of its part); hidden from the first measure on,
//   its staff record says so, hidden from a later system on, those systems
//   leave it out of their lists;
// - systems begin at <print new-system="yes"> and pages at
//   <print new-page="yes"> in any part;
// - page size and margins, system margins and distances and staff distances
//   come from <defaults> and from the <print> that begins a page or system
//   (<page-layout>, <system-layout>, <staff-layout>), converted from tenths
//   by the file's <scaling> to the host's units (288 to the inch);
// - a file that encodes no system break is broken by width: each measure as
//   wide as its width attribute, else a typical width for its length; a file
//   that encodes no page break is broken by height, as many systems a page
//   as its height holds.
// A layout too large for the host (more staves than staff numbers, or
// instrument lists beyond reason) is left to the default with a warning.
#ifndef FXHOST_FORMATS_MUSICXML_LAYOUT_IMPORT_H
#define FXHOST_FORMATS_MUSICXML_LAYOUT_IMPORT_H

#include <string>
#include <vector>

#include "fxhost/document/score_document.h"

namespace fxhost::musicxml {

class SourceScore;

// Gives the document (read from the source, so holding its first part's
// measures) the layout the file encodes.
void ImportLayout(const SourceScore& source, Document& document, std::vector<std::string>& warnings);

}  // namespace fxhost::musicxml

#endif  // FXHOST_FORMATS_MUSICXML_LAYOUT_IMPORT_H
