// The editor's file commands, which ask for files and dialogs: open a background into
// the work image (32899), save the photo under a new name (32900), add an image as the
// photo (32771) and make a new solid photo (32797). Each replaces an image only with
// a picture that was read (or made) whole, after its dialog was accepted: a file that
// does not load, a Cancel or a stop leaves every image and the undo states as they
// were.
#pragma once

class CTavrelDoc;
class CommandMap;

// The file dialogs' filters, in the string table's notation.
inline constexpr const char* kBackgroundFileFilter = "Jpegファイル(*.jpg)|*.jpg";
inline constexpr const char* kSaveImageFileFilter = "bmpファイル|*.bmp|Jpegファイル(*.jpg)|*.jpg|PNGファイル(*.png)|*.png||";
inline constexpr const char* kAddImageFileFilter = "bmpファイル(*.bmp)|*.bmp|jpgファイル(*.jpg)|*.jpg||";

// Routes the four ids to the commands below through `map`, the document's command map;
// the document's own enabling rules of 32899 and 32900 stay.
void RegisterEditorFileCommands(CTavrelDoc& doc, CommandMap& map);

// 32899: a JPEG into the work image, decoded under the busy protocol (the processing
// window's "中止" stops it). On success the photo mosaic's before and after files,
// which showed the work image replaced, go with their flags; the editor's undo states
// stay, as they are the photo's.
void OnOpenBackgroundImage(CTavrelDoc& doc);
// 32900: the photo's current buffer in the format its name's extension names (in any
// case; a name without one gets ".bmp"), through the options dialogs of JPEG and TIFF;
// an existing file is replaced only once the new one was written whole.
void OnSaveImageAs(CTavrelDoc& doc);
// 32771: a BMP (or any picture the imaging library reads) as the new photo, laid out
// as a composite: its pixels under a white over layer at mask 128.
void OnOpenImage(CTavrelDoc& doc);
// 32797: a new photo of one colour from the document's fill dialog (size and colour).
void OnNewSolidImage(CTavrelDoc& doc);
