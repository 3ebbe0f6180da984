#include "documents/word/fill_script.h"

#include "documents/word/office_connection.h"
#include "documents/word/uno_support.h"

#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/script/XLibraryContainer.hpp>
#include <com/sun/star/script/provider/XScriptProvider.hpp>
#include <com/sun/star/script/provider/XScriptProviderFactory.hpp>

using namespace css;
using UnoSupport::OfficeError;
using UnoSupport::toOUString;

namespace {

const char kLibrary[] = "SepranaFill";
const char kModule[] = "Fill";

// Errors never reach a message box: a failure part-way answers kFailed.
const char kSource[] = R"(Function Run(oDoc As Object, sPattern As String, aTexts As Variant) As Long
    Dim oDescriptor As Object, oFound As Object, i As Long, n As Long, bLocked As Boolean
    On Error GoTo Failed
    oDescriptor = oDoc.createSearchDescriptor()
    oDescriptor.SearchString = sPattern
    oDescriptor.SearchCaseSensitive = True
    oDescriptor.SearchRegularExpression = True
    oDescriptor.SearchWords = False
    oDescriptor.SearchSimilarity = False
    oFound = oDoc.findAll(oDescriptor)
    n = 0
    If Not IsNull(oFound) Then n = oFound.getCount()
    If n <> UBound(aTexts) - LBound(aTexts) + 1 Then
        Run = -1
        Exit Function
    End If
    oDoc.lockControllers()
    bLocked = True
    For i = 0 To n - 1
        oFound.getByIndex(i).setString(aTexts(LBound(aTexts) + i))
    Next i
    bLocked = False
    oDoc.unlockControllers()
    Run = n
    Exit Function
Failed:
    On Error Resume Next
    If bLocked Then oDoc.unlockControllers()
    Run = -2
End Function
)";

} // namespace

FillScript::FillScript(OfficeConnection &connection)
{
    const uno::Reference<uno::XComponentContext> &context = connection.context();
    const uno::Reference<script::XLibraryContainer> libraries(
        context->getServiceManager()->createInstanceWithContext(
            rtl::OUString::createFromAscii("com.sun.star.script.ApplicationScriptLibraryContainer"), context),
        uno::UNO_QUERY_THROW);
    const rtl::OUString library = rtl::OUString::createFromAscii(kLibrary);
    if (!libraries->hasByName(library))
        libraries->createLibrary(library);
    libraries->loadLibrary(library);
    const uno::Reference<container::XNameContainer> modules(libraries->getByName(library), uno::UNO_QUERY_THROW);
    const rtl::OUString module = rtl::OUString::createFromAscii(kModule);
    const uno::Any source(rtl::OUString::fromUtf8(kSource));
    if (modules->hasByName(module))
        modules->replaceByName(module, source);
    else
        modules->insertByName(module, source);

    uno::Reference<script::provider::XScriptProviderFactory> factory;
    context->getValueByName(
        rtl::OUString::createFromAscii("/singletons/com.sun.star.script.provider.theMasterScriptProviderFactory"))
        >>= factory;
    if (!factory.is())
        throw OfficeError{QStringLiteral("в LibreOffice нет поставщика сценариев.")};
    const uno::Reference<script::provider::XScriptProvider> provider(
        factory->createScriptProvider(uno::Any(rtl::OUString())), uno::UNO_QUERY_THROW);
    m_script = provider->getScript(toOUString(QStringLiteral("vnd.sun.star.script:%1.%2.Run?language=Basic&location=application")
                                                  .arg(QLatin1String(kLibrary), QLatin1String(kModule))));
    if (!m_script.is())
        throw OfficeError{QStringLiteral("LibreOffice не нашел сценарий заполнения.")};
}

int FillScript::run(const uno::Reference<frame::XModel> &document, const QString &pattern, const QStringList &texts)
{
    uno::Sequence<rtl::OUString> values(sal_Int32(texts.size()));
    rtl::OUString *value = values.getArray();
    for (const QString &text : texts)
        *value++ = toOUString(text);
    uno::Sequence<uno::Any> arguments(3);
    uno::Any *argument = arguments.getArray();
    argument[0] <<= uno::Reference<uno::XInterface>(document, uno::UNO_QUERY);
    argument[1] <<= toOUString(pattern);
    argument[2] <<= values;
    uno::Sequence<sal_Int16> outIndexes;
    uno::Sequence<uno::Any> outValues;
    const uno::Any result = m_script->invoke(arguments, outIndexes, outValues);
    sal_Int32 answer = kFailed;
    if (!(result >>= answer))
        throw OfficeError{QStringLiteral("сценарий заполнения ничего не ответил.")};
    return int(answer);
}
