// The background story page: one hyphenated paragraph about the town's taxi driver for disabled passengers.
#include "game/story.h"

namespace molverik {

// Holds the story page's text as UTF-8 constants: a title, nineteen body lines cut to a fixed
// width, and a closing line. The line breaks and hyphens are part of the strings, so changing a
// word means cutting the lines after it again. Width is counted in characters, not bytes: each ä
// or ö takes two bytes, so "pää" is three characters but five bytes, and strlen gives more than 78
// for a line that holds such letters. The extern declarations in story.h give these constants
// external linkage, which const objects at namespace scope would otherwise lack.
const char* const story_title = "                               VADEVIDUD";

// Nineteen lines of 78 characters, each opening with one blank; the words
// are cut at the line ends between Finnish syllables.
const std::array<const char*, 19> story_lines = {
    " Olet Molverikin kaupungin ainoa invataksin kuljettaja, ja jokainen työpäiväsi",
    " alkaa aina samalla tavalla: radiopuhelin rätisee, ja käheä ääni kertoo, minne",
    " seuraava asiakas haluaa päästä. Kartta on vanha ja kulunut, mutta sinun pitää",
    " muistaa jokainen paikka ulkoa, sillä asiakkaat eivät jaksa odottaa, ja jokai-",
    " nen väärä osoite maksaa sinulle kalliisti. Rahaa kertyy, kun viet kyydittävän",
    " oikeaan paikkaan ajoissa, mutta jos vitkastelet liian kauan, keskuksen kopis-",
    " sa istuva pomosi vähentää palkastasi armotta. Kolme kertaa saat erehtyä, sit-",
    " ten sinut potkitaan ulos firmasta, eikä kukaan muista enää nimeäsi. Kaupungin",
    " kadut ovat kapeita ja mutkaisia, ja autosi on nähnyt parhaat päivänsä jo ajat",
    " sitten, mutta kun kone vihdoin käynnistyy ja pyörätuolit on kiinnitetty, tun-",
    " net olevasi maailman paras kuljettaja. Muista kuitenkin, että asiakas on aina",
    " oikeassa, paitsi silloin, kun hän ei muista itsekään, minne oli menossa. Sil-",
    " loin kannattaa vain ajaa lähimpään kahvilaan ja toivoa parasta. Vanhan legen-",
    " dan mukaan kerran yksi kuski ajoi koko päivän ilman yhtäkään virhettä, ja hä-",
    " nen nimensä on yhä kaiverrettuna huoltoaseman vessan oveen. Työpäivän lopuksi",
    " lasket tienestisi, ja mikäli rahaa on tullut tarpeeksi, nimesi saatetaan kir-",
    " jata parhaiden kuskien listalle, jota pomosi säilyttää pöytälaatikossaan kah-",
    " vinkeittimen alla. Ehkä juuri sinusta tulee seuraava legenda, tai sitten pää-",
    " dyt itse pyörätuolissa takapenkille, kuten niin moni muu kollega ennen sinua.",
};

// One blank and fourteen more characters make 15, all ASCII, so here bytes and characters agree.
const char* const story_last_line = " Onnea matkaan!";

}  // namespace molverik
